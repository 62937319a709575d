/*
 * Resizes a form and its whole control tree by one ratio, then gives them the font. The ratio is a
 * double reduced to thousandths, so each position and size goes through the same integer fraction
 * and the layout keeps its proportions. Geometry and fonts are walked separately, both by
 * recursion over direct children.
 */
#include "HvtUtils.h"

#include "HvtStrUtils.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A font sized in pixels reports a point size of -1; QFontInfo then gives the size of the font
// actually matched.
double PointSizeOf(const QFont &Font)
{
    return Font.pointSizeF() > 0 ? Font.pointSizeF() : QFontInfo(Font).pointSizeF();
}

// The product is formed in double, so it cannot overflow int. Halves round away from zero: 10 *
// 1250 / 1000 = 12.5 gives 13.
int MulDiv(int Value, int Numerator, int Denominator)
{
    return int(std::lround(double(Value) * Numerator / Denominator));
}

QSize ScaledSize(const QSize &Size, int Numerator, int Denominator)
{
    return {MulDiv(Size.width(), Numerator, Denominator), MulDiv(Size.height(), Numerator, Denominator)};
}

// The controls keep their places relative to one another: positions, sizes
// and fonts of their own all scale by the same ratio.
void ScaleControls(QWidget *Parent, int Numerator, int Denominator)
{
    // Direct children only, as the recursion below reaches the deeper ones; a full search would
    // scale those several times.
    for (QWidget *Child : Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect Bounds = Child->geometry();
        Child->setGeometry(MulDiv(Bounds.x(), Numerator, Denominator), MulDiv(Bounds.y(), Numerator, Denominator),
            MulDiv(Bounds.width(), Numerator, Denominator), MulDiv(Bounds.height(), Numerator, Denominator));
        // Controls without a font of their own inherit the form's, which ScaleFormToFont sets
        // afterwards.
        if (Child->testAttribute(Qt::WA_SetFont)) {
            QFont Font = Child->font();
            Font.setPointSizeF(PointSizeOf(Font) * Numerator / Denominator);
            Child->setFont(Font);
        }
        ScaleControls(Child, Numerator, Denominator);
    }
}

void ScaleForm(QWidget *Form, int Numerator, int Denominator)
{
    // Equal limits mark a fixed-size form. A plain resize would be held to the old size, so both
    // limits have to move.
    const bool FixedSize = Form->minimumSize() == Form->maximumSize();
    const QSize Size = ScaledSize(Form->size(), Numerator, Denominator);
    if (FixedSize)
        Form->setFixedSize(Size);
    else
        Form->resize(Size);
    ScaleControls(Form, Numerator, Denominator);
}

QRect ScreenGeometryOf(const QWidget *Form)
{
    const QScreen *Screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
    return Screen ? Screen->geometry() : QRect();
}

}

double ScaleFormToFont(QWidget *Form, const QFont *Font, int ReservedWidth, int ReservedHeight)
{
    if (!Font)
        return 1.0;
    const QRect Screen = ScreenGeometryOf(Form);
    const double ByFont = PointSizeOf(*Font) / PointSizeOf(Form->font());
    const double ByWidth = double(Screen.width() - ReservedWidth) / Form->width();
    const double ByHeight = double(Screen.height() - ReservedHeight) / Form->height();
    // With fonts of 12 and 10 points, and 1080 usable pixels for a form 1000 high, 1.2 is cut to
    // 1.08 and the form scales by 1080/1000.
    const double Ratio = std::min({ByFont, ByWidth, ByHeight});
    if (std::abs(Ratio - 1.0) >= 0.0001)
        ScaleForm(Form, RoundHalfEven(Ratio * 1000), 1000);
    // Must follow the ratio, which is taken from the form's old font.
    Form->setFont(*Font);
    PropagateFont(Form, *Font);
    return Ratio;
}

void PropagateFont(QWidget *Parent, const QFont &Font)
{
    for (QWidget *Child : Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (Child->testAttribute(Qt::WA_SetFont)) {
            QFont Own = Child->font();
            Own.setFamilies(Font.families());
            Own.setWeight(Font.weight());
            Own.setStyle(Font.style());
            Own.setUnderline(Font.underline());
            Own.setStrikeOut(Font.strikeOut());
            Child->setFont(Own);
        }
        PropagateFont(Child, Font);
    }
}

void ReactivateWindow(QWidget *Window)
{
    if (!Window || !Window->isEnabled() || !Window->isVisible())
        return;
    if (QApplication::topLevelWidgets().contains(Window))
        Window->activateWindow();
}
