// The program the start-up benchmark times: it starts either the application
// (its window over the library CADENZIO_ORVO_LIBRARY names) or a plain Qt
// Widgets window of the same size, and at the end of the window's first paint
// prints the monotonic clock in nanoseconds and ends at once.
//   cadenzio_orvo_first_paint_probe orvo|plain
#include "app/window/qt/OrvoApplication.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

/// Ends the process right after the first paint of a widget in a window of the name.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QString windowName) : windowName_(std::move(windowName)) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (event->type() == QEvent::Paint && widget && widget->window()->objectName() == windowName_) {
            QMetaObject::invokeMethod(
                this,
                [] {
                    timespec now{};
                    ::clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString windowName_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string_view kind = argv[1];
    if (kind != "plain" && kind != "orvo") return 2;
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    FirstPaint probe(kind == "plain" ? QStringLiteral("plainWindow") : QStringLiteral("mainWindow"));
    application.installEventFilter(&probe);
    if (kind == "plain") {
        QWidget window;
        window.setObjectName("plainWindow");
        window.resize(1280, 720);
        window.show();
        return QApplication::exec();
    }
    cadenzio::OrvoApplication orvo;
    orvo.start(std::nullopt);
    orvo.window()->resize(1280, 720);
    return QApplication::exec();
}
