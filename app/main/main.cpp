/*
 * Hands the command line to Program::run, whose result becomes the process's exit status.
 */
#include "app/main/Program.h"

int main(int argc, char** argv) { return pondrel::Program::run(argc, argv); }
