// Program body. Until the main window exists it only brings up the model
// and exits.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qingmu");
    return 0;
}
