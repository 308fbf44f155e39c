#include "application.h"

int main(int argc, char *argv[])
{
    // The icons are linked into the executable; a static resource needs registering.
    Q_INIT_RESOURCE(images);
    Application application(argc, argv);
    return application.run();
}
