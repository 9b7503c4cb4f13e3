// A stand-in for the system's xinput1_4.dll, for the tests: the pads' states
// come from the file that WURLO_PADS names, which the test rewrites as it
// plays its script (one line per slot: "-" for no pad, or the buttons in hex
// and the left stick's x and y), and each call leaves a byte in the file
// that WURLO_PAD_CALLS names, so the test sees when and how often the game
// asks.

#include <windows.h>
#include <xinput.h>
#include <cstdio>
#include <cstring>

namespace {

char seen[XUSER_MAX_COUNT][64];
DWORD packets[XUSER_MAX_COUNT];

void noteCall(DWORD slot)
{
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("WURLO_PAD_CALLS", path, sizeof path))
        return;
    if (FILE *f = std::fopen(path, "ab")) {
        std::fputc('0' + int(slot), f);
        std::fclose(f);
    }
}

// Line `slot` of the script's file, empty when there is none.
bool lineOf(DWORD slot, char *line, size_t size)
{
    char path[MAX_PATH];
    line[0] = 0;
    if (!GetEnvironmentVariableA("WURLO_PADS", path, sizeof path))
        return false;
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool found = false;
    for (DWORD i = 0; i <= slot && std::fgets(line, int(size), f); ++i)
        found = i == slot;
    std::fclose(f);
    return found;
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE *state)
{
    if (slot >= XUSER_MAX_COUNT || !state)
        return ERROR_BAD_ARGUMENTS;
    noteCall(slot);
    char line[64];
    unsigned buttons = 0;
    int x = 0, y = 0;
    if (!lineOf(slot, line, sizeof line) || std::sscanf(line, "%x %d %d", &buttons, &x, &y) != 3)
        return ERROR_DEVICE_NOT_CONNECTED;
    if (std::strcmp(line, seen[slot]) != 0) {  // a new state: a new packet
        std::strcpy(seen[slot], line);
        ++packets[slot];
    }
    std::memset(state, 0, sizeof *state);
    state->dwPacketNumber = packets[slot];
    state->Gamepad.wButtons = WORD(buttons);
    state->Gamepad.sThumbLX = SHORT(x);
    state->Gamepad.sThumbLY = SHORT(y);
    return ERROR_SUCCESS;
}
