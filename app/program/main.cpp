/*
 * Entry point: hands the command line to Program::run and returns its exit code.
 */
#include "app/program/Program.h"

int main(int argc, char** argv) { return pondrel::Program::run(argc, argv); }
