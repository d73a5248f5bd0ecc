// A Qt Widgets window and nothing else, linked with Qt alone: what showing a
// first window costs any Qt program, beside which the start-up benchmark times
// the application. Runs until it is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain Qt"));
    window.resize(1100, 560);
    window.show();
    return QApplication::exec();
}
