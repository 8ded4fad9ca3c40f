#include "shell/jukeboxapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CJukeboxApp theApp;
    theApp.InitInstance();
    return 0;
}
