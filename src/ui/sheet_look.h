#pragma once
// The look the character sheet and the skills screen share: grey captions
// and white values on black, every text a label of its own.
#include <string>

#include "platform/forms.h"

namespace mv::sheet {

inline constexpr forms::Rgb kBack{0, 0, 0};
inline constexpr forms::Rgb kCaptionColour{200, 200, 200};

// A label on the black back, its caption in the given colour.
inline forms::Label& AddLabel(forms::Form& f, forms::Rect r, const std::string& caption, forms::Rgb colour) {
  forms::Label& l = f.AddLabel(r);
  l.SetCaption(caption);
  l.SetForeColor(colour);
  l.SetBackColor(kBack);
  return l;
}

}  // namespace mv::sheet
