// The program entry point: hands the App to the engine's shell. Command-line arguments are
// ignored. A program that has its own main (a test runner, a tool) does not link this and needs
// no App.
#include "run_app.h"

int main() { return RunApp(); }
