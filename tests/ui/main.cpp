/*
 * Hands the command line to runWidgetTests and returns its result as the exit status.
 */
#include "setup.h"

int main(int argc, char **argv)
{
    return wurlo::test::runWidgetTests(argc, argv);
}
