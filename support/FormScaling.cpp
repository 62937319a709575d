#include "FormScaling.h"

#include "TextConversions.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double pointSizeOf(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

int mulDiv(int value, int numerator, int denominator)
{
    return int(std::lround(double(value) * numerator / denominator));
}

QSize scaledSize(const QSize &size, int numerator, int denominator)
{
    return {mulDiv(size.width(), numerator, denominator), mulDiv(size.height(), numerator, denominator)};
}

// The controls keep their places relative to one another: positions, sizes
// and fonts of their own all scale by the same ratio.
void scaleControls(QWidget *parent, int numerator, int denominator)
{
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect bounds = child->geometry();
        child->setGeometry(mulDiv(bounds.x(), numerator, denominator), mulDiv(bounds.y(), numerator, denominator),
            mulDiv(bounds.width(), numerator, denominator), mulDiv(bounds.height(), numerator, denominator));
        if (child->testAttribute(Qt::WA_SetFont)) {
            QFont font = child->font();
            font.setPointSizeF(pointSizeOf(font) * numerator / denominator);
            child->setFont(font);
        }
        scaleControls(child, numerator, denominator);
    }
}

void scaleForm(QWidget *form, int numerator, int denominator)
{
    const bool fixedSize = form->minimumSize() == form->maximumSize();
    const QSize size = scaledSize(form->size(), numerator, denominator);
    if (fixedSize)
        form->setFixedSize(size);
    else
        form->resize(size);
    scaleControls(form, numerator, denominator);
}

QRect screenGeometryOf(const QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

}

double scaleFormToFont(QWidget *form, const QFont *font, int reservedWidth, int reservedHeight)
{
    if (!font)
        return 1.0;
    const QRect screen = screenGeometryOf(form);
    const double byFont = pointSizeOf(*font) / pointSizeOf(form->font());
    const double byWidth = double(screen.width() - reservedWidth) / form->width();
    const double byHeight = double(screen.height() - reservedHeight) / form->height();
    const double ratio = std::min({byFont, byWidth, byHeight});
    if (std::abs(ratio - 1.0) >= 0.0001)
        scaleForm(form, roundHalfEven(ratio * 1000), 1000);
    form->setFont(*font);
    propagateFont(form, *font);
    return ratio;
}

void propagateFont(QWidget *parent, const QFont &font)
{
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->testAttribute(Qt::WA_SetFont)) {
            QFont own = child->font();
            own.setFamilies(font.families());
            own.setWeight(font.weight());
            own.setStyle(font.style());
            own.setUnderline(font.underline());
            own.setStrikeOut(font.strikeOut());
            child->setFont(own);
        }
        propagateFont(child, font);
    }
}

void reactivateWindow(QWidget *window)
{
    if (!window || !window->isEnabled() || !window->isVisible())
        return;
    if (QApplication::topLevelWidgets().contains(window))
        window->activateWindow();
}
