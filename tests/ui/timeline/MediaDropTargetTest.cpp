/*
 * Sends drag events to a widget with a MediaDropTarget and checks which files it takes, when it
 * highlights and which paths reach the caller. Lane plays the caller: its callbacks log each
 * highlight change and the path of the first item dropped, and dragAndDrop plays a whole drag in
 * one call. The tests use real files, links, a folder and a pipe in a scratch folder, because the
 * decision depends on what the path leads to as well as on its name.
 */
#include "ui/timeline/qt/MediaDropTarget.hpp"

#include "support/ScratchFolder.hpp"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace cadenzio {
namespace {

// The types the show timeline's lanes take, in its order.
const std::vector<MediaDropType> laneTypes{MediaDropType::fileURL, MediaDropType::wav,   MediaDropType::aiff,
                                           MediaDropType::audio,   MediaDropType::movie, MediaDropType::mpeg4Movie,
                                           MediaDropType::video,   MediaDropType::midi};

/// A lane with a drop target whose caller records the highlight and the dropped files' paths.
struct Lane {
    explicit Lane(bool enabled, std::vector<MediaDropType> types = laneTypes) {
        // Large enough for both drag positions, (100, 30) and (105, 30), to lie inside.
        widget.resize(400, 60);
        target = new MediaDropTarget(&widget);
        MediaDropModifier modifier;
        modifier.isEnabled = enabled;
        modifier.types = std::move(types);
        // The callbacks hold this Lane's address, so it has to stay where it was built; its
        // QWidget member already rules out copying and moving.
        modifier.setTargeted = [this](bool value) { targeted.push_back(value); };
        modifier.onDrop = [this](const std::vector<DropItemProvider>& items) {
            // As the show timeline does: the first item, loaded as the first type it has.
            for (const MediaDropType type : target->modifier().types) {
                if (!items.front().hasItemConformingTo(type)) continue;
                paths.push_back(DropImportedFile::path(items.front().loadItem(type)));
                return true;
            }
            return false;
        };
        target->setModifier(modifier);
    }

    /// A drag of the URLs that enters the lane, moves over it and is dropped; whether the drop was taken.
    bool dragAndDrop(const QList<QUrl>& urls) {
        // The events keep just a pointer to this data, so it must live until the drop has been
        // handled. sendEvent delivers at once, which is why each event's answer can be read on the
        // next line.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(100, 30);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &enter);
        entered = enter.isAccepted();
        QDragMoveEvent move(at + QPoint(5, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &drop);
        return drop.isAccepted();
    }

    QWidget widget;
    MediaDropTarget* target;
    // Tells whether the latest drag was accepted on entering; each drag overwrites it, while the
    // two lists below keep growing.
    bool entered = false;
    std::vector<bool> targeted;
    std::vector<std::optional<std::string>> paths;
};

QUrl fileURL(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

TEST(MediaDropTargetTest, ADroppedRegularFileReportsItsPath) {
    testing::ScratchFolder folder;
    // The space and the non-ASCII letter have to survive the way into a URL and back to a path.
    const std::filesystem::path song = folder / "My Song \u010D.wav";
    // Four bytes make no playable file, but they will do: the name and the kind of file decide,
    // not the sound in it.
    std::ofstream(song) << "RIFF";
    Lane lane(true);
    EXPECT_TRUE(lane.widget.acceptDrops());
    EXPECT_TRUE(lane.dragAndDrop({fileURL(song)}));
    EXPECT_TRUE(lane.entered);
    EXPECT_EQ(lane.targeted, (std::vector<bool>{true, false})) << "highlighted while over the lane";
    EXPECT_EQ(lane.paths, std::vector<std::optional<std::string>>{song.string()});

    // A link to a regular file is that file; a drag of several files offers only the regular ones.
    const std::filesystem::path link = folder / "link.wav";
    std::filesystem::create_symlink(song, link);
    const std::filesystem::path other = folder / "Other.aif";
    std::ofstream(other) << "FORM";
    lane.paths.clear();
    // The folder comes first in the drag but is not offered, so the link becomes the first item.
    // Its own path is reported, not that of the song it leads to.
    EXPECT_TRUE(lane.dragAndDrop({fileURL(folder.path()), fileURL(link), fileURL(other)}));
    EXPECT_EQ(lane.paths, std::vector<std::optional<std::string>>{link.string()}) << "the first file only";
}

TEST(MediaDropTargetTest, WhatIsNoRegularFileIsRefusedCleanly) {
    testing::ScratchFolder folder;
    // Named like a song, so its name would pass and only its being a folder can refuse it.
    std::filesystem::create_directories(folder / "Album.wav");
    const std::filesystem::path pipe = folder / "pipe.wav";
    // Opening a pipe for reading can block until something writes to it, so a target that opened
    // the file to examine it could hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "Album.wav", folder / "folder-link.wav");
    std::filesystem::create_symlink(folder / "gone.wav", folder / "dangling.wav");
    struct Case {
        const char* name;
        QList<QUrl> urls;
    };
    const Case cases[] = {
        {"a folder", {fileURL(folder / "Album.wav")}},
        {"a named pipe", {fileURL(pipe)}},
        {"a device", {QUrl::fromLocalFile("/dev/null")}},
        {"a missing file", {fileURL(folder / "missing.wav")}},
        {"a link to a folder", {fileURL(folder / "folder-link.wav")}},
        {"a dangling link", {fileURL(folder / "dangling.wav")}},
        {"a remote address", {QUrl("https://example.org/Song.wav")}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new lane for each case, so that the empty logs below speak for this drag alone.
        Lane lane(true);
        EXPECT_FALSE(lane.dragAndDrop(c.urls));
        EXPECT_FALSE(lane.entered);
        // A single false is allowed, as it clears a highlight that was not on; a true at any place
        // fails.
        EXPECT_TRUE(lane.targeted.empty() || lane.targeted == std::vector<bool>{false}) << "never highlighted";
        EXPECT_TRUE(lane.paths.empty()) << "nothing handed on";
    }
}

// Needs a lane without fileURL: a text file conforms to that type, as the last check shows, so the
// default list could not show a refusal by type.
TEST(MediaDropTargetTest, ALaneTakesOnlyItsTypesAndNothingWhileNotEnabled) {
    testing::ScratchFolder folder;
    const std::filesystem::path song = folder / "Song.wav";
    const std::filesystem::path notes = folder / "Notes.txt";
    std::ofstream(song) << "RIFF";
    std::ofstream(notes) << "text";

    Lane disabled(false);
    EXPECT_FALSE(disabled.widget.acceptDrops());
    EXPECT_FALSE(disabled.dragAndDrop({fileURL(song)}));
    EXPECT_TRUE(disabled.targeted.empty()) << "its highlight is never written";
    EXPECT_TRUE(disabled.paths.empty());

    Lane audioOnly(true, {MediaDropType::audio});
    EXPECT_FALSE(audioOnly.dragAndDrop({fileURL(notes)}));
    EXPECT_TRUE(audioOnly.dragAndDrop({fileURL(song)}));
    EXPECT_EQ(audioOnly.paths, std::vector<std::optional<std::string>>{song.string()});

    // The types by their names, as the lanes are offered them.
    EXPECT_TRUE(conforms("a.WAV", MediaDropType::wav));
    EXPECT_TRUE(conforms("a.aif", MediaDropType::aiff));
    EXPECT_TRUE(conforms("a.flac", MediaDropType::audio));
    EXPECT_TRUE(conforms("a.mov", MediaDropType::movie));
    EXPECT_TRUE(conforms("a.mp4", MediaDropType::mpeg4Movie));
    EXPECT_FALSE(conforms("a.mov", MediaDropType::mpeg4Movie));
    EXPECT_TRUE(conforms("a.mid", MediaDropType::midi));
    EXPECT_FALSE(conforms("a.txt", MediaDropType::audio));
    EXPECT_TRUE(conforms("a.txt", MediaDropType::fileURL));
}

} // namespace
} // namespace cadenzio
