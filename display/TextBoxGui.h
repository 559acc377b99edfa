#pragma once
// Where a form goes on the screen: the window half of TextBox.

#include <QRect>

class QWidget;

// CentreForm (the form on the main window once that is ready, else on the
// screen's work area) is the form defaults' routine.
#include "core/FormDefaults.h"

// Centres the form in the child-window area (in the main window's client
// coordinates, as the tiling computes it).
void CentreChild(QWidget* form, const QRect& childArea);

// Puts the form in the bottom-right corner of the child-window area.
void BottomRightChild(QWidget* form, const QRect& childArea);
