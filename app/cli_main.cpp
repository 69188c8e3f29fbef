/*
 * Stores the executable's path, then passes the remaining arguments to RunCli.
 */
#include "app/cli.h"
#include "platform/resources.h"

#include <iostream>

int main(int argc, char** argv) {
    platform::SetExecutablePath(argv[0]);
    return cricket::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
