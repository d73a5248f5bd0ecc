// Writes the text on the clipboard of the X display it runs on to its standard
// output: the end-to-end tests read back what a field of the application holds
// once they have copied it there.
#include <QClipboard>
#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv) {
    const QGuiApplication application(argc, argv);
    std::cout << QGuiApplication::clipboard()->text().toStdString();
    return 0;
}
