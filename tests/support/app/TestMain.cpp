#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Application tests need a QApplication for timers, widgets and the network; they draw on
// the offscreen platform unless a test session provides a real display.
int main(int argc, char** argv) {
  if (!std::getenv("PONDREL_IN_SESSION"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
