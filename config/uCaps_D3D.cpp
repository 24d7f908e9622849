// uCaps: the options tool's Direct3D object. A unit of its own, so that a
// program that only reads the settings (the headless tools) links no
// graphics back end.
#include "config/uCaps.h"

#include "core/uT.h"
#include "platform/Graphics.h"

const char* const CreateD3DFailedText =
    "Direct3D8 interface creation failed\rPlease, install DirectX 8.1 or higher";

IDirect3D8* CreateD3D(const std::function<void(const std::string&)>& show) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!d3d) {
    if (show)
      show(CreateD3DFailedText);
    else
      ShowMessageBox(CreateD3DFailedText);
  }
  return d3d;
}
