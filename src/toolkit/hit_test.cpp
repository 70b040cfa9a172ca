// Hit test and accelerator lookup over the window table's stacking order.
#include "toolkit/hit_test.h"

#include <cctype>

namespace toolkit {

Control* controlAtPixel(std::span<Control* const> stacking, int x, int y)
{
    // The first hit wins because the span runs topmost first. Each edge and size is floored to
    // pixels, with right and bottom exclusive: a box at left 7800 and 855 wide covers pixel
    // columns 520 to 576.
    for (Control* control : stacking) {
        if (control->visible() && twipsToPixels(control->rect()).contains(x, y))
            return control;
    }
    return nullptr;
}

bool clickAtPixel(std::span<Control* const> stacking, int x, int y)
{
    // A disabled control still ends the search, so the click does not fall through to whatever
    // lies beneath it.
    Control* control = controlAtPixel(stacking, x, y);
    return control && control->click();
}

Button* buttonForAccelerator(std::span<Control* const> stacking, char letter)
{
    // The unsigned char cast keeps toupper defined for negative char values.
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (Control* control : stacking) {
        if (control->kind() != ControlKind::Button || !control->visible())
            continue;
        auto* button = static_cast<Button*>(control);
        if (button->accelerator() == wanted)
            return button;
    }
    return nullptr;
}

bool pressAccelerator(std::span<Control* const> stacking, char letter)
{
    Button* button = buttonForAccelerator(stacking, letter);
    return button && button->click();
}

} // namespace toolkit
