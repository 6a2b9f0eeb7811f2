/* Wine's X11 driver, with no window manager on the display, holds ShowWindow(SW_HIDE) of a
   shown top-level window for 2 s: it waits for a WM_STATE change that only a window manager
   makes, then gives up ("fixme:event:wait_for_withdrawn_state ... wait timed out" with
   WINEDEBUG=fixme+event). On Windows, under a window manager, or with the Wine key
   HKCU\Software\Wine\X11 Driver "Managed"="N" the hide takes about 0 ms.
     x86_64-w64-mingw32-gcc -O2 -Wall -Wextra -o hide_wait.exe tests/wine/hide_wait.c
     DISPLAY=:<Xvfb without a window manager> wine64 hide_wait.exe */
#include <stdio.h>
#include <windows.h>

int main(void) {
    WNDCLASSA wc = {0};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "HideWait";
    RegisterClassA(&wc);
    for (int i = 0; i < 3; ++i) {
        HWND w = CreateWindowA("HideWait", "hide wait", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, NULL, NULL,
                               wc.hInstance, NULL);
        ShowWindow(w, SW_SHOW);
        MSG m;
        while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        const DWORD start = GetTickCount();
        ShowWindow(w, SW_HIDE);
        printf("ShowWindow(SW_HIDE): %lu ms\n", (unsigned long)(GetTickCount() - start));
        DestroyWindow(w);
    }
    return 0;
}
