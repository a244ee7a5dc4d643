#include "app/App.hpp"

namespace app {

int runApp(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return 0;
}

} // namespace app
