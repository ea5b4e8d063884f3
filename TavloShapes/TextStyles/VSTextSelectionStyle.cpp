/*
 * Creates selection styles through a factory, so that each starts out shared.
 */
#include "VSTextSelectionStyle.h"

std::shared_ptr<VSTextSelectionStyle> VSTextSelectionStyle::create(Graphic *owner)
{
    return std::shared_ptr<VSTextSelectionStyle>(new VSTextSelectionStyle(owner));
}
