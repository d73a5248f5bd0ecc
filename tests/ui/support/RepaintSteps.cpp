#include "ui/support/RepaintSteps.hpp"

#include "ui/support/RenderOutput.hpp"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace cadenzio::test {

namespace {

/// The window around the view: a plain colour behind it.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

/// The view in the window for as long as this lives.
class Placement {
public:
    Placement(QWidget& view, QWidget& window) : view_(view) {
        view.setParent(&window);
        view.move(0, 0);
        window.resize(view.size());
        view.show();
        window.show();
    }
    ~Placement() {
        view_.hide();
        view_.setParent(nullptr);
    }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

private:
    QWidget& view_;
};

/// Counts the events Qt delivers while it is installed.
class EventCounter final : public QObject {
public:
    EventCounter() { qApp->installEventFilter(this); }
    ~EventCounter() override { qApp->removeEventFilter(this); }

    long count = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override {
        ++count;
        return false;
    }
};

/// Delivers what the step left pending (layout requests, moves and resizes, in
/// rounds until one delivers nothing, since a layout that settles posts requests of
/// its own) and then the window system's request to repaint: the window paints the
/// regions its widgets marked as changed into its backing store and flushes them,
/// and nothing else.
void deliverRepaints(QWidget& window) {
    constexpr int mostRounds = 100;
    {
        EventCounter delivered;
        for (int round = 0; round < mostRounds; ++round) {
            delivered.count = 0;
            QCoreApplication::sendPostedEvents();
            if (delivered.count == 0) break;
        }
    }
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

QImage screenOf(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage freshRenderOf(QWidget& window) {
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    return image;
}

/// A view made afresh, shown at `size` in a window of its own and rendered there.
QImage freshRenderOf(const FreshView& freshView, QSize size, QColor background) {
    Backdrop window(background);
    const std::unique_ptr<QWidget> view = freshView();
    view->resize(size);
    const Placement placement(*view, window);
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    deliverRepaints(window);
    return freshRenderOf(window);
}

/// The render greyed, with the pixels where the screen differs in magenta; `count` takes their number.
QImage differences(const QImage& screen, const QImage& render, long& count) {
    QImage marked = render.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    count = 0;
    for (int y = 0; y < render.height(); ++y)
        for (int x = 0; x < render.width(); ++x)
            if (screen.pixel(x, y) != render.pixel(x, y)) {
                marked.setPixel(x, y, qRgb(255, 0, 255));
                ++count;
            }
    return marked;
}

/// The images one under another, each under a caption line with its name.
QImage stacked(const std::vector<std::pair<std::string, QImage>>& images) {
    constexpr int captionHeight = 16;
    int width = 0;
    int height = 0;
    for (const auto& [caption, image] : images) {
        width = std::max(width, image.width());
        height += captionHeight + image.height();
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 0;
    for (const auto& [caption, image] : images) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y, width - 8, captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(caption));
        y += captionHeight;
        painter.drawImage(0, y, image);
        y += image.height();
    }
    return sheet;
}

} // namespace

std::vector<std::string> repaintMismatches(QWidget& view, QColor background, const std::string& name,
                                           const std::vector<RepaintStep>& steps) {
    return repaintMismatches(view, background, name, steps, nullptr);
}

std::vector<std::string> repaintMismatches(QWidget& view, QColor background, const std::string& name,
                                           const std::vector<RepaintStep>& steps, const FreshView& freshView) {
    Backdrop window(background);
    const Placement placement(view, window);
    if (!QTest::qWaitForWindowExposed(&window)) return {"the window was never shown"};

    std::vector<std::string> mismatches;
    std::vector<std::pair<std::string, QImage>> screens;
    const auto compare = [&](std::size_t number, const std::string& step) {
        deliverRepaints(window);
        const QImage screen = screenOf(window);
        const QImage render = freshView ? freshRenderOf(freshView, view.size(), background) : freshRenderOf(window);
        screens.emplace_back(std::to_string(number) + ". " + step, screen);
        if (screen.size() != render.size()) {
            mismatches.push_back(step + ": the screen is not the window's size");
            return;
        }
        long count = 0;
        const QImage marked = differences(screen, render, count);
        if (count == 0) return;
        mismatches.push_back(step + ": " + std::to_string(count) + " pixels");
        saveRender(stacked({{"on screen", screen}, {"fresh render", render}, {"differences", marked}}),
                   name + "-" + std::to_string(number));
    };
    compare(0, "shown");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        compare(i + 1, steps[i].name);
    }
    saveRender(stacked(screens), name);
    return mismatches;
}

} // namespace cadenzio::test
