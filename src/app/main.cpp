// Heliora: the solar-geometry workbench.
#include "app/heliora_app.h"

int main(int argc, char** argv) {
    CHelioraApp application;
    return application.Run(argc, argv);
}
