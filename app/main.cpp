/*
 * Passes the command line to app::Main and returns its exit code.
 */
#include "app/lib/Cli.hpp"

int main(int argc, char** argv) { return app::Main(argc, argv); }
