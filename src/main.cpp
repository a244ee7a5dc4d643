/*
 * Passes the command line to runApp, whose result becomes the exit status.
 */
#include "app/App.hpp"

int main(int argc, char** argv)
{
    return app::runApp(argc, argv);
}
