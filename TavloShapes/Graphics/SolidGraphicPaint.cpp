#include "SolidGraphicPaint.h"

SolidGraphicPaint solidGraphicPaint(const Graphic &)
{
    return SolidGraphicPaint();
}
