// Headers parsed once per target instead of once per source file in the
// quick build (CI): parsing these system headers was most of the compile
// time of a typical unit. Only headers outside the project belong here, so
// that a change to the project never rebuilds a precompiled header. Each
// block is taken only where the target's include path reaches its headers,
// so a core library without widgets never sees the widget headers.
#ifndef QINGMU_QUICK_BUILD_PCH_H
#define QINGMU_QUICK_BUILD_PCH_H

#ifdef __cplusplus
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if __has_include(<QString>)
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#endif

#if __has_include(<QImage>)
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#endif

#if __has_include(<QWidget>)
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>
#endif

#ifdef QINGMU_TEST_BIN_DIR
#include <gtest/gtest.h>
#endif
#endif

#endif
