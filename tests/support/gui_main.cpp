/*
 * Runs the widget tests under one Application, offscreen unless QT_QPA_PLATFORM, set before Qt
 * starts, says otherwise.
 */
#include "services/application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    cota::services::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
