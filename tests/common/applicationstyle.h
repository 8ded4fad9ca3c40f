#pragma once

#include <QApplication>
#include <QStyle>

// The application's style for as long as this lives (QApplication takes the style); the tests'
// plain style, Fusion, after it.
class CApplicationStyle final
{
public:
    explicit CApplicationStyle(QStyle* style) { QApplication::setStyle(style); }
    ~CApplicationStyle() { QApplication::setStyle(QStringLiteral("fusion")); }
    CApplicationStyle(const CApplicationStyle&) = delete;
    CApplicationStyle& operator=(const CApplicationStyle&) = delete;
};
