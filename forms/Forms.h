#pragma once
// Our small form layer over Win32, in one include: the application object with its hidden owner window,
// windowed controls and top-level forms, the layout batch and the timer. Just what the crosshair needs.
// One file per concept:
//   Errors.h       EFormsError, ThrowLastError, Must: the layer's failure
//   Text.h         Widen, Narrow: UTF-8 and UTF-16
//   Events.h       TNotifyEvent
//   WinControl.h   TWinControl, TAlign, TCreateParams
//   LayoutBatch.h  TLayoutBatch
//   Form.h         TForm, TBorderStyle
//   LayeredForm.h  TLayeredForm: layered, clicked through, never activated
//   Timer.h        TTimer
//   Application.h  TApplication and the one Application
//   WindowClass.h  the layer's window classes
//
// Error policy: everything here throws EFormsError (or std::bad_alloc) on failure. Window procedures and
// timer callbacks catch at their boundary and hand the failure to Application.HandleException(), so no
// exception ever crosses a Win32 callback. A control whose window cannot be created throws from Handle().

#include "forms/Application.h"
#include "forms/Errors.h"
#include "forms/Events.h"
#include "forms/Form.h"
#include "forms/LayeredForm.h"
#include "forms/LayoutBatch.h"
#include "forms/Text.h"
#include "forms/Timer.h"
#include "forms/WinControl.h"
#include "forms/WindowClass.h"
