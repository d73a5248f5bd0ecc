/*
 * Runs the real help panel in a shown window and operates it with simulated keys and clicks.
 * showPanel builds a host window with the panel inside, the small helpers find the widgets that
 * can currently be seen, and settle lets pending events and deletions run before a page or an
 * image is examined. The cross-fade tests stop the animation and set its time by hand, then
 * compare whole images with a blend of the looks before and after. The last test renders the list,
 * searches and pages in both themes and languages and checks chosen pixels.
 */
#include "ui/help/qt/HelpPanelView.hpp"
#include "core/help/HelpCatalog.hpp"
#include "ui/help/HelpTestSupport.hpp"
#include "ui/help/qt/HelpDrawingView.hpp"
#include "ui/help/qt/HelpFigureView.hpp"
#include "ui/help/qt/HelpRichText.hpp"
#include "ui/help/qt/HelpScreenshotView.hpp"
#include "ui/help/qt/HelpTopicCard.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::over;

/// The window's background with the panel along its trailing edge.
class Host final : public QWidget {
public:
    // 520 wide: 80 of background at the left and the panel's 440 beside it.
    explicit Host(const DesignTokens& tokens) : tokens_(tokens) { resize(520, 860); }

protected:
    // The painter is a temporary that ends with the statement, so painting is finished when the
    // event handler returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), toQColor(tokens_.background())); }

private:
    DesignTokens tokens_;
};

// A window with its panel and a count of the close requests. The panel is a child of the host and
// goes with it, so panel must not be used once host is gone, nor be deleted separately.
struct ShownPanel {
    std::unique_ptr<Host> host;
    HelpPanelView* panel;
    int closes = 0;
};

// Builds the panel in its final place and shows it. Without an initial topic it starts with the
// list.
std::unique_ptr<ShownPanel> showPanel(std::optional<std::string> initialTopic, std::vector<HelpTopic> topics,
                                      const DesignTokens& tokens = DesignTokens()) {
    auto shown = std::make_unique<ShownPanel>();
    shown->host = std::make_unique<Host>(tokens);
    // The close callback keeps this pointer. It stays valid after the return because the struct
    // lives on the heap and the unique_ptr merely passes on its ownership.
    ShownPanel* raw = shown.get();
    shown->panel = new HelpPanelView(
        std::move(initialTopic), std::move(topics), "Cadenzio Orvo 0.47.0", [raw] { ++raw->closes; },
        shown->host.get());
    shown->panel->setTokens(tokens);
    // Without folders no image file can be found, so the result does not depend on which
    // screenshots lie on the machine.
    shown->panel->setScreenshotFolders({});
    shown->panel->setGeometry(80, 0, 440, 860);
    shown->host->show();
    // Later steps grab the window and click through its handle, so it has to be on screen first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown->host.get()));
    return shown;
}

// The topic cards of the list, or nothing while a page covers it. Without the visibility check,
// the cards of a hidden list would be reported as well.
std::vector<HelpTopicCard*> cards(const HelpPanelView& panel) {
    std::vector<HelpTopicCard*> result;
    auto* list = panel.findChild<QScrollArea*>("listScroll");
    // isVisibleTo asks about visibility within the panel, whether or not the host itself is shown.
    if (!list || !list->isVisibleTo(&panel)) return result;
    for (HelpTopicCard* card : list->widget()->findChildren<HelpTopicCard*>()) result.push_back(card);
    return result;
}

// The cards' ids in the order in which they are found, to be compared with the order of the
// topics.
std::vector<std::string> cardIDs(const HelpPanelView& panel) {
    std::vector<std::string> ids;
    for (const HelpTopicCard* card : cards(panel)) ids.push_back(card->topicID());
    return ids;
}

std::vector<std::string> ids(const std::vector<HelpTopic>& topics) {
    std::vector<std::string> result;
    for (const HelpTopic& topic : topics) result.push_back(topic.id);
    return result;
}

// The first child of this type and object name that can be seen in the panel. Null covers both a
// hidden widget and a missing one, so a check against nullptr does not tell them apart. Tests
// depend on the object names given in the panel's code.
template <class T = QWidget>
T* visible(const HelpPanelView& panel, const char* name) {
    for (T* widget : panel.findChildren<T*>(name)) {
        if (widget->isVisibleTo(&panel)) return widget;
    }
    return nullptr;
}

void settle() {
    QApplication::processEvents();
    // processEvents leaves deletions requested with deleteLater pending, so they are sent here by
    // hand. Otherwise findChildren could still meet widgets that have already been replaced.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A small catalogue with one block of every kind.
std::vector<HelpTopic> everyBlock() {
    // The second topic gives the catalogue more than one card. The screenshot's name has no image
    // behind it, which leads to a block with a caption alone.
    return {
        HelpTopic{.id = "every-block",
                  .symbol = "bolt.fill",
                  .title = {"Every block", "Každý blok"},
                  .summary = {"All kinds of **blocks** with {gearshape}.", "Všechny druhy **bloků** s {gearshape}."},
                  .keywords = {"blocks", "bloky"},
                  .blocks = {HelpBlock::paragraph({"A paragraph with **bold**, {play.fill} and `code`.",
                                                   "Odstavec s **tučným**, {play.fill} a `kódem`."}),
                             HelpBlock::steps({{"First.", "První."}, {"Second.", "Druhý."}, {"Third.", "Třetí."}}),
                             HelpBlock::tip({"A tip.", "Tip."}), HelpBlock::warning({"A warning.", "Varování."}),
                             HelpBlock::figure(HelpFigure::groups),
                             HelpBlock::icons({{"stop.fill", {"Stop", "Stop"}, {"Stops.", "Zastaví."}}}),
                             HelpBlock::keys({{"Space", {"Play / Pause", "Přehrát / pozastavit"}}}),
                             HelpBlock::screenshot("nowhere", {"Only the caption {gearshape}.", "Jen popisek."})}},
        HelpTopic{.id = "second",
                  .symbol = "folder",
                  .title = {"Second", "Druhé"},
                  .summary = {"Another topic.", "Jiné téma."},
                  .keywords = {"other", "jiné"},
                  .blocks = {HelpBlock::paragraph({"Text.", "Text."})}}};
}

// Types into the real search field and follows the cards, the clear button, the message and the
// footer along the way.
TEST(HelpPanelView, TypingFiltersTheCardsAsTheUserTypes) {
    auto shown = showPanel(std::nullopt, HelpCatalog::orvoTopics());
    HelpPanelView& panel = *shown->panel;
    EXPECT_EQ(panel.width(), 440);
    EXPECT_EQ(cardIDs(panel), ids(HelpCatalog::orvoTopics()));
    EXPECT_EQ(visible<QLabel>(panel, "footer")->text(), "Cadenzio Orvo 0.47.0");
    EXPECT_EQ(visible(panel, "clearSearch"), nullptr);

    auto* search = visible<QLineEdit>(panel, "search");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->placeholderText(), "Search the help");
    std::string typed;
    // One key at a time: the cards must be right after "p", after "ph" and also after "phone "
    // with its trailing space.
    for (const char key : std::string("phone pin")) {
        QTest::keyClick(search, key);
        typed += key;
        // The expected list comes from the catalogue's own search, so this tests that the panel
        // passes the query on and shows the answer, not how matching works.
        EXPECT_EQ(cardIDs(panel),
                  ids(HelpCatalog::topicsMatching(typed, AppLanguage::english, HelpCatalog::orvoTopics())))
            << "«" << typed << "»";
        EXPECT_NE(visible(panel, "clearSearch"), nullptr);
    }
    // Together with the next check this makes sure the query really filters: fewer cards than
    // topics, but not none. Otherwise the loop would prove little.
    EXPECT_LT(cardIDs(panel).size(), HelpCatalog::orvoTopics().size());
    EXPECT_FALSE(cardIDs(panel).empty());
    EXPECT_EQ(visible(panel, "noResults"), nullptr);

    // Nothing found: the message and the footer, no cards.
    QTest::keyClicks(search, "zzqx");
    // The letters are appended to "phone pin", so the whole query is one that no topic matches.
    EXPECT_TRUE(cards(panel).empty());
    ASSERT_NE(visible(panel, "noResults"), nullptr);
    EXPECT_NE(visible<QLabel>(panel, "footer"), nullptr);
    // Lets the layout and painting catch up before the window is grabbed.
    settle();
    test::saveRender(shown->host->grab().toImage(), "help-panel-no-results");
    // Return in the field does nothing.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(panel.state().openTopic(), nullptr);

    // The clear button empties the query and brings every topic back.
    QTest::mouseClick(visible<QAbstractButton>(panel, "clearSearch"), Qt::LeftButton);
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(cardIDs(panel), ids(HelpCatalog::orvoTopics()));
    EXPECT_EQ(visible(panel, "clearSearch"), nullptr);
    // Clearing the search must not be taken for closing the panel.
    EXPECT_EQ(shown->closes, 0);
}

// Follows one topic from search to page and back, then closes the panel.
TEST(HelpPanelView, CardsOpenTheirPageAndBackKeepsTheSearch) {
    auto shown = showPanel(std::nullopt, HelpCatalog::orvoTopics());
    HelpPanelView& panel = *shown->panel;
    QTest::keyClicks(visible<QLineEdit>(panel, "search"), "lufs");
    ASSERT_EQ(cardIDs(panel), std::vector<std::string>{"orvo-loudness"});
    EXPECT_EQ(visible(panel, "back"), nullptr);
    EXPECT_EQ(visible<QLabel>(panel, "panelTitle")->text(), "Help");

    QTest::mouseClick(cards(panel).front(), Qt::LeftButton);
    // The click has already changed the panel's state; this clears away what was put off until the
    // event loop runs.
    settle();
    QWidget* page = visible(panel, "topicPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>("title")->text(), "Even out loudness (LUFS)");
    EXPECT_NE(visible(panel, "back"), nullptr);
    // The field is hidden while a page is open, yet keeps its text, as the check after going back
    // shows.
    EXPECT_EQ(visible(panel, "search"), nullptr);

    QTest::mouseClick(visible<QAbstractButton>(panel, "back"), Qt::LeftButton);
    settle();
    EXPECT_EQ(visible(panel, "topicPage"), nullptr);
    EXPECT_EQ(visible<QLineEdit>(panel, "search")->text(), "lufs");
    EXPECT_EQ(cardIDs(panel), std::vector<std::string>{"orvo-loudness"});

    QTest::mouseClick(visible<QAbstractButton>(panel, "close"), Qt::LeftButton);
    // Exactly one call: the close button must reach the host, and none of the steps before it may
    // have done so.
    EXPECT_EQ(shown->closes, 1);
    EXPECT_EQ(visible(panel, "close")->toolTip(), "Close");
}

// The same two cases as in the state test, here seen from the widgets.
TEST(HelpPanelView, AnInitialTopicOpensItsPageAndAnUnknownOneTheListWithTheWayBack) {
    auto known = showPanel("orvo-keys", HelpCatalog::orvoTopics());
    ASSERT_NE(visible(*known->panel, "topicPage"), nullptr);
    EXPECT_NE(visible(*known->panel, "back"), nullptr);
    // Eleven key rows, ten dividers between them.
    EXPECT_EQ(visible(*known->panel, "topicPage")->findChildren<QWidget*>("keyCap").size(), 11);
    EXPECT_EQ(visible(*known->panel, "topicPage")->findChildren<QWidget*>("keyDivider").size(), 10);

    auto unknown = showPanel("time-slot", HelpCatalog::orvoTopics());
    EXPECT_EQ(visible(*unknown->panel, "topicPage"), nullptr);
    EXPECT_NE(visible(*unknown->panel, "back"), nullptr);
    // Nothing is filtered out by the unknown id: the full list appears, with the back button above
    // it.
    EXPECT_EQ(cards(*unknown->panel).size(), HelpCatalog::orvoTopics().size());
    QTest::mouseClick(visible<QAbstractButton>(*unknown->panel, "back"), Qt::LeftButton);
    settle();
    // The back button has done its work and disappears; the panel's title is shown in the list.
    EXPECT_EQ(visible(*unknown->panel, "back"), nullptr);
    EXPECT_NE(visible(*unknown->panel, "panelTitle"), nullptr);
}

// Opens the page with the mixed blocks directly and counts what each kind has produced.
TEST(HelpPanelView, APageShowsEveryBlockInOrder) {
    auto shown = showPanel("every-block", everyBlock());
    QWidget* page = visible(*shown->panel, "topicPage");
    ASSERT_NE(page, nullptr);
    // Steps numbered from 1 in their order.
    std::vector<std::string> numbers;
    for (const HelpDrawingView* view : page->findChildren<HelpDrawingView*>()) {
        // The number circles of the steps are recognised by a drawing width of 22; the page's
        // other drawings are passed over. A change of that size empties the list and fails the
        // comparison.
        if (view->drawing().size.width != 22) continue;
        for (const FigureItem& item : view->drawing().items) {
            if (const auto* text = std::get_if<FigureText>(&item)) numbers.push_back(text->text);
        }
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    // One key row: no divider. The figure and the screenshot's caption without an image.
    EXPECT_EQ(page->findChildren<QWidget*>("keyCap").size(), 1);
    EXPECT_TRUE(page->findChildren<QWidget*>("keyDivider").isEmpty());
    EXPECT_EQ(page->findChildren<HelpFigureView*>().size(), 1);
    auto* screenshot = page->findChild<HelpScreenshotView*>();
    ASSERT_NE(screenshot, nullptr);
    // No image view is made when the image cannot be found; the caption stands alone.
    EXPECT_EQ(screenshot->imageView(), nullptr);
    // source() is the text as written, with the symbol's placeholder still in braces.
    EXPECT_EQ(screenshot->caption()->source(), "Only the caption {gearshape}.");
    QStringList callouts;
    for (const QLabel* title : page->findChildren<QLabel*>("calloutTitle")) callouts << title->text();
    // The order follows the page: the tip comes before the warning, whose title reads "Important".
    EXPECT_EQ(callouts, (QStringList{"Tip", "Important"}));
    // The summary shows only on the card, not on the page.
    for (const HelpRichText* text : page->findChildren<HelpRichText*>()) {
        EXPECT_EQ(text->source().find("All kinds"), std::string::npos);
    }
    // Blocks stack in their order down the page.
    int previous = -1;
    for (const QWidget* block :
         {static_cast<QWidget*>(page->findChildren<HelpFigureView*>().front()), static_cast<QWidget*>(screenshot)}) {
        // y counts from the parent widget, so the comparison presumes that both blocks lie in the
        // same column. Starting at -1 lets a first block at 0 pass.
        EXPECT_GT(block->y(), previous);
        previous = block->y();
    }
}

// Finds the panel's fade by its object name. The animation must exist before this is called, since
// the pointer is dereferenced after the check. The tests keep the reference across several
// changes, so the panel has to reuse one animation object.
QVariantAnimation& crossFade(const HelpPanelView& panel) {
    auto* animation = panel.findChild<QVariantAnimation*>("crossFadeAnimation");
    EXPECT_NE(animation, nullptr);
    return *animation;
}

/// Where the search field lies in a host's render.
QRect searchFieldArea() {
    // Worked out once, on a panel of its own, and kept. It holds for the other hosts because
    // showPanel gives them the same geometry.
    static const QRect area = [] {
        auto shown = showPanel(std::nullopt, HelpCatalog::orvoTopics());
        auto* search = visible<QLineEdit>(*shown->panel, "search");
        return QRect(search->mapTo(shown->host.get(), QPoint(0, 0)), search->size());
    }();
    return area;
}

// Settles first, so the image shows the finished state. RGB32 leaves out the alpha channel and
// gives the images to be compared one format.
QImage render(ShownPanel& shown) {
    settle();
    return shown.host->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The largest channel difference between `frame` and `before` faded into `after`
/// by `amount` (0: all `before`, 1: all `after`), outside the search field, whose
/// caret blinks on a clock of its own.
int differenceFromFade(const QImage& frame, const QImage& before, const QImage& after, double amount) {
    // 255 is the largest difference a channel can have, so images of different sizes fail whatever
    // limit the caller sets.
    if (frame.size() != before.size() || frame.size() != after.size()) return 255;
    const QRect caretArea = searchFieldArea();
    int largest = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // Left out for pages as well, although they have no search field, so differences in
            // that rectangle go unnoticed.
            if (caretArea.contains(x, y)) continue;
            const QColor shown = frame.pixelColor(x, y), from = before.pixelColor(x, y), to = after.pixelColor(x, y);
            for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
                // The blend for one channel: from 100 to 200 at an amount of 0.5, 150 is expected.
                // With an amount of 0, `after` has no influence and this becomes a plain
                // comparison of two images.
                const double expected = (from.*channel)() * (1 - amount) + (to.*channel)() * amount;
                largest = std::max(largest, static_cast<int>(std::lround(std::abs((shown.*channel)() - expected))));
            }
        }
    }
    return largest;
}

// Compares the fade at chosen times with a blend computed from two still images, first from the
// list to a page and then back.
TEST(HelpPanelView, OpeningAPageAndGoingBackCrossFadeOverAnEasedInAndOutFifthOfASecond) {
    const std::vector<HelpTopic> topics = HelpCatalog::orvoTopics();
    auto shown = showPanel(std::nullopt, topics);
    HelpPanelView& panel = *shown->panel;
    const std::string topic = cards(panel).front()->topicID();
    const QImage list = render(*shown);
    // A separate panel that opens straight on the topic, without a fade, supplies the page's final
    // look. The temporary lives until the statement ends, long enough for the rendering.
    const QImage page = render(*showPanel(topic, topics));
    // List and page must differ clearly, or the comparisons below would pass without showing a
    // fade.
    ASSERT_GT(differenceFromFade(list, page, page, 0), 100);

    // One step of the test: how to trigger it, the topic open afterwards (none for the list), and
    // the looks it fades between.
    struct Change {
        std::string name;
        std::function<void()> make;
        std::optional<std::string> openTopic;
        QImage before, after;
    };
    // The order counts: "back" needs the page that "open" has left. Both clicks look up their
    // target when they run, not when the table is built.
    const std::vector<Change> changes{
        {"open", [&] { QTest::mouseClick(cards(panel).front(), Qt::LeftButton); }, topic, list, page},
        {"back", [&] { QTest::mouseClick(visible<QAbstractButton>(panel, "back"), Qt::LeftButton); }, std::nullopt,
         page, list},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        // The panel shows the outcome at once; the fade only paints over it.
        EXPECT_EQ(panel.state().openTopicID(), change.openTopic);
        EXPECT_EQ(visible(panel, "topicPage") != nullptr, change.openTopic.has_value());
        QVariantAnimation& fade = crossFade(panel);
        // The state and the widgets have already changed above while the fade has just begun, so
        // nothing may wait for its end.
        EXPECT_EQ(fade.state(), QAbstractAnimation::Running);
        EXPECT_EQ(fade.duration(), 180);
        // Stops the clock. Rendering takes time of its own, and a running fade would move on
        // between setting a time and taking the image.
        fade.pause();

        // Time into the fade and how far the new look has come: eased in and out.
        for (const auto& [milliseconds, amount] : {std::pair{0, 0.0}, {45, 0.1292}, {90, 0.5}, {135, 0.8708}}) {
            // Half of the 180 ms gives half of the change. A quarter of the time gives just 0.1292
            // and three quarters give 0.8708; the two add up to 1, as a curve that is the same at
            // both ends must.
            fade.setCurrentTime(milliseconds);
            const QImage frame = render(*shown);
            test::saveRender(frame, "help-panel-fade-" + change.name + "-" + std::to_string(milliseconds) + "ms");
            EXPECT_LE(differenceFromFade(frame, change.before, change.after, amount), 3) << milliseconds << " ms";
        }
        // Reaching the full duration ends the animation even though it was paused, which is what
        // takes the fade's picture away.
        fade.setCurrentTime(180);
        EXPECT_EQ(fade.state(), QAbstractAnimation::Stopped);
        EXPECT_EQ(visible(panel, "crossFade"), nullptr);
        const QImage end = render(*shown);
        test::saveRender(end, "help-panel-fade-" + change.name + "-180ms");
        EXPECT_EQ(visible(panel, "back") != nullptr, change.openTopic.has_value());
        // At the end no tolerance is given: the panel must match the still image pixel for pixel,
        // outside the search field.
        EXPECT_LE(differenceFromFade(end, change.after, change.after, 0), 0);
    }
    EXPECT_EQ(panel.state().query(), "");
}

// Interrupts a running fade twice: first at a known half-way point, then with a real click while
// the second fade runs on its own clock.
TEST(HelpPanelView, AChoiceDuringAFadeFadesOnFromWhatIsShownAndEndsOnTheLaterChoice) {
    const std::vector<HelpTopic> topics = HelpCatalog::orvoTopics();
    auto shown = showPanel(std::nullopt, topics);
    HelpPanelView& panel = *shown->panel;
    QTest::mouseClick(cards(panel).front(), Qt::LeftButton);
    QVariantAnimation& fade = crossFade(panel);
    // Paused and set to 90 of 180 ms, so the look from which the next fade must start is known.
    fade.pause();
    fade.setCurrentTime(90);
    const QImage halfway = render(*shown);

    // Back while the page is still fading in: the new fade starts from the half-faded look.
    QTest::mouseClick(visible<QAbstractButton>(panel, "back"), Qt::LeftButton);
    EXPECT_FALSE(panel.state().openTopicID().has_value());
    // The click has started the fade again, so it has to be stopped once more before its time is
    // set.
    fade.pause();
    fade.setCurrentTime(0);
    // At time 0 the new fade must show the half-faded image. Starting from the full page instead
    // would be a visible jump and fail here.
    EXPECT_LE(differenceFromFade(render(*shown), halfway, halfway, 0), 3);
    fade.setCurrentTime(90);
    test::saveRender(render(*shown), "help-panel-fade-back-from-halfway");
    // From here the fade runs by itself; the next click has to arrive while it is still going.
    fade.resume();

    // A card clicked through the fade, where the window finds it under the pointer.
    HelpTopicCard* later = cards(panel).at(1);
    // Copied before the click, because the card may be gone once the page is open.
    const std::string laterTopic = later->topicID();
    // Sent to the window, not to the card, so Qt itself decides which widget lies under the point.
    // A fade overlay that took mouse events would swallow the click.
    QTest::mouseClick(shown->host->windowHandle(), Qt::LeftButton, {},
                      later->mapTo(shown->host.get(), later->rect().center()));
    EXPECT_EQ(panel.state().openTopicID(), laterTopic);
    EXPECT_EQ(fade.state(), QAbstractAnimation::Running);
    // Waits in real time; 2000 ms is a generous limit for a fade of 180 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fade.state() == QAbstractAnimation::Stopped; }, 2000));
    EXPECT_EQ(visible(panel, "crossFade"), nullptr);
    const QImage end = render(*shown);
    const QImage expected = render(*showPanel(laterTopic, topics));
    // The interrupted fades may leave no trace: the result equals a panel opened directly on the
    // later topic.
    EXPECT_LE(differenceFromFade(end, expected, expected, 0), 0);
}

/// The panel rendered with its content in full: the visible panel, and the
/// whole page or list however long it is.
void saveRenders(ShownPanel& shown, const std::string& name) {
    settle();
    test::saveRender(shown.host->grab().toImage(), name);
    for (const char* scrolled : {"topicPage"}) {
        // The list has no topic page, so for it just the first image is saved.
        if (QWidget* page = visible(*shown.panel, scrolled)) {
            // Grabbing the page widget itself includes what the scroll area cuts off.
            test::saveRender(page->grab().toImage(), name + "-full");
        }
    }
}

// Mostly produces images to look at; the pixel checks cover the list, whose positions are known.
TEST(HelpPanelView, RendersTheListAndPagesInBothThemesAndLanguages) {
    for (const AppLanguage language : AppLanguage::allCases()) {
        test::LanguageScope scope(language);
        const std::string suffix = std::string("-") + std::string(language.rawValue());
        for (const AppTheme theme : allAppThemes) {
            const DesignTokens tokens(theme);
            const std::string themeName(rawValue(theme));
            auto list = showPanel(std::nullopt, HelpCatalog::orvoTopics(), tokens);
            saveRenders(*list, "help-panel-list-" + themeName + suffix);

            // Colours of the panel: surface, its leading line, the header's divider,
            // the search row and a card with its accent symbol square.
            const QImage image = list->host->grab().toImage();
            const QColor surface = toQColor(tokens.surface());
            const QColor separator = over(tokens.separator(), surface);
            // The host places the panel at x = 80, so that is added to the panel's own
            // coordinates. The point lies in the header, beside its texts and buttons.
            EXPECT_TRUE(colorsClose(image.pixelColor(80 + 300, 30), surface)) << themeName;
            // x = 80 is the panel's first column, which carries the line along its leading edge.
            EXPECT_TRUE(colorsClose(image.pixelColor(80, 400), separator)) << themeName;
            // The divider is one pixel high: y = 52 has its colour, and y = 53 is surface again.
            EXPECT_TRUE(colorsClose(image.pixelColor(80 + 300, 52), separator)) << themeName;
            EXPECT_TRUE(colorsClose(image.pixelColor(80 + 300, 53), surface)) << themeName;
            QWidget* searchRow = visible<QLineEdit>(*list->panel, "search")->parentWidget();
            // The row's upper right corner, 6 in from both edges. With an empty query the clear
            // button is hidden and cannot cover this point.
            const QPoint searchAt = searchRow->mapTo(list->host.get(), QPoint(searchRow->width() - 6, 6));
            EXPECT_TRUE(colorsClose(image.pixelColor(searchAt), toQColor(tokens.surfaceElevated()))) << themeName;
            HelpTopicCard* card = cards(*list->panel).front();
            // Close to the card's lower edge, below its texts.
            const QPoint cardAt = card->mapTo(list->host.get(), QPoint(card->width() - 40, card->height() - 4));
            EXPECT_TRUE(colorsClose(image.pixelColor(cardAt), toQColor(tokens.surfaceElevated()))) << themeName;
            // Inside the symbol's square but 15 above its middle, where the accent shows and not
            // the symbol.
            const QPoint symbolAt = card->mapTo(list->host.get(), QPoint(14, card->height() / 2 - 15));
            EXPECT_TRUE(colorsClose(image.pixelColor(symbolAt), toQColor(tokens.accent()))) << themeName;
            EXPECT_EQ(card->mapTo(list->panel, QPoint(0, 0)).x(), 16);
            const QScrollBar* bar = list->panel->findChild<QScrollArea*>("listScroll")->verticalScrollBar();
            // 16 of padding on both sides leave 408. A visible scroll bar takes its width from the
            // cards, and whether there is one depends on the platform's style.
            EXPECT_EQ(card->width(), 440 - 32 - (bar->isVisible() ? bar->width() : 0));

            auto search = showPanel(std::nullopt, HelpCatalog::orvoTopics(), tokens);
            // The query has to be a word of the current language, because the search looks at the
            // texts of that language.
            QTest::keyClicks(visible<QLineEdit>(*search->panel, "search"),
                             language == AppLanguage::czech ? "telefon" : "phone");
            saveRenders(*search, "help-panel-search-" + themeName + suffix);

            for (const char* topic : {"orvo-quick-start", "orvo-transport", "orvo-keys"}) {
                auto page = showPanel(topic, HelpCatalog::orvoTopics(), tokens);
                saveRenders(*page, "help-panel-" + std::string(topic) + "-" + themeName + suffix);
            }
            // These ids belong to the other catalogue, HelpCatalog::topics(), and would not open a
            // page with orvoTopics().
            for (const char* topic : {"transport", "setlist", "texts", "preflight"}) {
                auto page = showPanel(topic, HelpCatalog::topics(), tokens);
                saveRenders(*page, "help-panel-show-" + std::string(topic) + "-" + themeName + suffix);
            }
            // The made-up topic puts the different kinds of block on one page, so a change in how
            // a block looks shows in a single image.
            auto blocks = showPanel("every-block", everyBlock(), tokens);
            saveRenders(*blocks, "help-panel-every-block-" + themeName + suffix);
        }
    }
}

} // namespace
} // namespace cadenzio
