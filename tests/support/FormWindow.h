#pragma once

#include "tests/support/XDisplay.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Form1's window on an X display of a test's own, used as a user would: with real input, read
// through the clipboard and screenshots. The same for the Linux and the Windows program.
namespace form {

inline const QSize Size(442, 606);
// Window coordinates of the form's controls.
inline const QPoint Text1Point(100, 20);
inline const QPoint Text2Point(200, 300);
inline const QPoint ButtonPoint(72, 68);     // XPButton1, on its caption
inline const QPoint AwayPoint(300, 560);     // over no button
inline const QPoint SignaturePoint(40, 592); // Label1
inline const QPoint Button2Point(380, 588);  // XPButton2
inline const QRect Button1(8, 40, 129, 57);

// Ctrl+V into the focused Text1 of `window`; true once the clipboard's link is all Text1 holds.
bool pasteIntoText1(support::XDisplay& display, const QString& window, const QString& link);
// Whether Text2 comes to hold `expected`, copied again and again; `text2` is what it held last.
bool text2Shows(const support::XDisplay& display, const QString& window, const QString& expected,
                QString& text2);

} // namespace form
