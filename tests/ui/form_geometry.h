#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// What is wrong with how a dialog shows its items, one line per fault; empty
// when every text fits its item, every item lies inside `shown` and no two
// items other than group boxes overlap. Items entirely outside `shown` are the
// part of the form the window does not show, and are passed over.
QStringList LayoutFaults(const QWidget& dialog, const QRect& shown);
