// The rules of the layout pass for the elements that sit inline in the text
// flow as boxes: pictures (IMG) and the form fields (INPUT, SELECT,
// TEXTAREA).
//
// A picture is placed at the pen with its top on the line's top, makes the
// line as tall as itself, and is drawn by its DibFile; a picture without a
// bitmap shows its alt text instead. A form field is not drawn: the layout
// computes its box, reserves the room in the line and moves the run-time
// control made for it (doc/form_controls.h) there, through the view's
// ChildControls. A control is handled only when its id lies in the range in
// use of its group (the view's FormControlSet says which).
//
// All boxes are in view coordinates.
#pragma once

#include "doc/html_element.h"

struct LayoutPass;

// ELEM_IMG, start or end tag alike: re-anchors a pending link start at the
// picture; with a bitmap, breaks the line first when the picture does not fit
// before wrapLimit, stores the box (x, y, width, height), draws the picture
// when its rows reach into the band (30 pixels of margin; on a printing pass
// when the line lies inside the page), makes lineExtent at least its height
// and leaves the pen after it on the bottom of the line; without one, draws
// the alt text at the pen and advances by its width.
void ApplyImageRule(LayoutPass& pass, const HtmlElement& element);
// ELEM_INPUT: selects the normal style font, sets lineHeight from it and
// reserves the box of the input's type (text-like fields, check boxes and
// radio buttons, Submit and Reset); the control is moved there and shown on
// every pass that reaches the element.
void ApplyInputRule(LayoutPass& pass, const HtmlElement& element);
// ELEM_SELECT: the box of a drop-down list, five lines tall and at least 200
// wide (the widest option text + 25); the control is hidden, moved and shown
// on full passes only.
void ApplySelectRule(LayoutPass& pass, const HtmlElement& element);
// ELEM_TEXTAREA: the box of rows + 1 lines (plus two thirds of one) of cols
// fixed-width characters, measured in the fixed-width style font; the line
// breaks after it. The control is moved and shown on every pass that reaches
// the element; the normal style font is selected afterwards.
void ApplyTextAreaRule(LayoutPass& pass, const HtmlElement& element);
