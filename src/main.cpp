// Zarvelle: starts Qt, creates the game form on the Qt host and runs until the window is closed.
#include "game_form.h"
#include "qt/qt_host.h"
#include "random_source.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarvelle"));
    // The desktop entry's name, so the desktop matches the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARVELLE_APP_ID));

    zarvelle::GameRandom random;
    zarvelle::FrmZV form(random);
    zarvelle::qt::QtHost host(form);
    // Tmr1 only moves the random sequence on; its ticks need not wake the program up.
    host.catchUpTicksOf(form.Tmr1);
    host.start();
    return QApplication::exec();
}
