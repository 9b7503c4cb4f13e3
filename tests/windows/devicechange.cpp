// Tells every window that a device came or went, as Windows does when a pad
// is plugged in or pulled out.

#include <windows.h>
#include <dbt.h>

int main()
{
    DWORD_PTR unused = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, SMTO_ABORTIFHUNG, 2000,
                               &unused)
               ? 0
               : 1;
}
