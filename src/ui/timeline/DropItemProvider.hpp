// One dropped item before it is loaded: a local regular file, offered as its
// file URL and as every type its name conforms to. The caller picks the type to
// load it as; loading gives the item's URL, whatever the type.
#pragma once

#include "ui/timeline/DropImportedFile.hpp"
#include "ui/timeline/MediaDropType.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace cadenzio {

class DropItemProvider {
public:
    /// `fileURL` is the file's URL text, as the drag carried it.
    DropItemProvider(std::filesystem::path file, std::string fileURL)
        : file_(std::move(file)), fileURL_(std::move(fileURL)) {}

    const std::filesystem::path& file() const { return file_; }

    bool hasItemConformingTo(MediaDropType type) const { return conforms(file_, type); }
    /// The item as that type; none for a type it does not conform to.
    std::optional<DroppedItem> loadItem(MediaDropType type) const;

    friend bool operator==(const DropItemProvider&, const DropItemProvider&) = default;

private:
    std::filesystem::path file_;
    std::string fileURL_;
};

} // namespace cadenzio
