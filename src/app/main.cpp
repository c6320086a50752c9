/*
 * Parses the command line and picks one job: help, data check, map drawing or the game, in that
 * order; a parse error exits with 2.
 */
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (!CommandLine::parse(argc, argv, options, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << CommandLine::usage();
    return 0;
  }
  if (options.checkData) return checkData(options);
  if (!options.mapLevel.empty()) return drawMap(options);
  return runGame(options);
}
