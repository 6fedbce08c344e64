# The platform calls that platform_spy.cpp wraps, by their linker names.
set(wndlib_spied_calls
  _Z11GlobalAlloctj _Z13GlobalReAlloctjt _Z10BeginPainttP11PAINTSTRUCT _Z8EndPainttPK11PAINTSTRUCT
  _Z5GetDCt _Z9ReleaseDCtt _Z16CreateSolidBrushj _Z9CreatePeniij _Z12SelectObjecttt _Z12DeleteObjectt
  _Z18CreateFontIndirectPK7LOGFONT)
win16_wrap(test_wndlib ${wndlib_spied_calls})
