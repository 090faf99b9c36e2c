/*
 * Passes the arguments to mf::RunApp and exits with its result.
 */
#include "app/app.h"

int main(int argc, char** argv) { return mf::RunApp(argc, argv); }
