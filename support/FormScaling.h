// Fitting forms to a font and giving the activation back after a modal window.
#pragma once

class QFont;
class QWidget;

// Scales Form and its controls by the smallest of Font's size over the form's
// font size and the screen's width and height (less the reserved pixels) over
// the form's; then gives the form Font and passes its face and style on to
// the controls with fonts of their own. Returns the scale; 1.0 without a font.
double scaleFormToFont(QWidget *form, const QFont *font, int reservedWidth, int reservedHeight);

// Every descendant of Parent that does not take its parent's font gets Font's
// face and style; its size stays. Qt fonts carry neither a colour (the palette
// does, and it is inherited) nor a character set.
void propagateFont(QWidget *parent, const QFont &font);

// Makes Window the active window again, if it is still an enabled, visible
// top-level window of the application.
void reactivateWindow(QWidget *window);
