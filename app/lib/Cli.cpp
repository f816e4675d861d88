#include "app/lib/Cli.hpp"

#include <cstdio>

namespace app {

int Main(int, char**) {
    std::puts("juggle: not ready yet");
    return 0;
}

} // namespace app
