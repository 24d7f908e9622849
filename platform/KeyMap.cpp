// KeyMap: the table of the standard keyboard, one row a key, and its
// lookups in each direction.
#include "platform/KeyMap.h"

#include <SDL_scancode.h>

#include <array>
#include <string_view>

namespace {

// clang-format off
constexpr TKeyMapRow Rows[] = {
  // SDL scancode                VK   DIK  name
  {SDL_SCANCODE_ESCAPE,          27,    1, "Esc"},
  {SDL_SCANCODE_1,               49,    2, "1"},
  {SDL_SCANCODE_2,               50,    3, "2"},
  {SDL_SCANCODE_3,               51,    4, "3"},
  {SDL_SCANCODE_4,               52,    5, "4"},
  {SDL_SCANCODE_5,               53,    6, "5"},
  {SDL_SCANCODE_6,               54,    7, "6"},
  {SDL_SCANCODE_7,               55,    8, "7"},
  {SDL_SCANCODE_8,               56,    9, "8"},
  {SDL_SCANCODE_9,               57,   10, "9"},
  {SDL_SCANCODE_0,               48,   11, "0"},
  {SDL_SCANCODE_MINUS,          189,   12, "Minus"},
  {SDL_SCANCODE_EQUALS,         187,   13, "Equals"},
  {SDL_SCANCODE_BACKSPACE,        8,   14, "Back"},
  {SDL_SCANCODE_TAB,              9,   15, "Tab"},
  {SDL_SCANCODE_Q,               81,   16, "Q"},
  {SDL_SCANCODE_W,               87,   17, "W"},
  {SDL_SCANCODE_E,               69,   18, "E"},
  {SDL_SCANCODE_R,               82,   19, "R"},
  {SDL_SCANCODE_T,               84,   20, "T"},
  {SDL_SCANCODE_Y,               89,   21, "Y"},
  {SDL_SCANCODE_U,               85,   22, "U"},
  {SDL_SCANCODE_I,               73,   23, "I"},
  {SDL_SCANCODE_O,               79,   24, "O"},
  {SDL_SCANCODE_P,               80,   25, "P"},
  {SDL_SCANCODE_LEFTBRACKET,    219,   26, "LBracket"},
  {SDL_SCANCODE_RIGHTBRACKET,   221,   27, "RBracket"},
  {SDL_SCANCODE_RETURN,          13,   28, "Enter"},
  {SDL_SCANCODE_LCTRL,           17,   29, "LCtrl"},
  {SDL_SCANCODE_A,               65,   30, "A"},
  {SDL_SCANCODE_S,               83,   31, "S"},
  {SDL_SCANCODE_D,               68,   32, "D"},
  {SDL_SCANCODE_F,               70,   33, "F"},
  {SDL_SCANCODE_G,               71,   34, "G"},
  {SDL_SCANCODE_H,               72,   35, "H"},
  {SDL_SCANCODE_J,               74,   36, "J"},
  {SDL_SCANCODE_K,               75,   37, "K"},
  {SDL_SCANCODE_L,               76,   38, "L"},
  {SDL_SCANCODE_SEMICOLON,      186,   39, "Semicolon"},
  {SDL_SCANCODE_APOSTROPHE,     222,   40, "Apostrophe"},
  {SDL_SCANCODE_GRAVE,          192,   41, "Grave"},         // left of 1
  {SDL_SCANCODE_LSHIFT,          16,   42, "LShift"},
  {SDL_SCANCODE_BACKSLASH,      220,   43, "Backslash"},
  {SDL_SCANCODE_Z,               90,   44, "Z"},
  {SDL_SCANCODE_X,               88,   45, "X"},
  {SDL_SCANCODE_C,               67,   46, "C"},
  {SDL_SCANCODE_V,               86,   47, "V"},
  {SDL_SCANCODE_B,               66,   48, "B"},
  {SDL_SCANCODE_N,               78,   49, "N"},
  {SDL_SCANCODE_M,               77,   50, "M"},
  {SDL_SCANCODE_COMMA,          188,   51, "Comma"},
  {SDL_SCANCODE_PERIOD,         190,   52, "Period"},
  {SDL_SCANCODE_SLASH,          191,   53, "Slash"},
  {SDL_SCANCODE_RSHIFT,          16,   54, "RShift"},
  {SDL_SCANCODE_KP_MULTIPLY,    106,   55, "NumMultiply"},
  {SDL_SCANCODE_LALT,            18,   56, "LAlt"},
  {SDL_SCANCODE_SPACE,           32,   57, "Space"},
  {SDL_SCANCODE_CAPSLOCK,        20,   58, "CapsLock"},
  {SDL_SCANCODE_F1,             112,   59, "F1"},
  {SDL_SCANCODE_F2,             113,   60, "F2"},
  {SDL_SCANCODE_F3,             114,   61, "F3"},
  {SDL_SCANCODE_F4,             115,   62, "F4"},
  {SDL_SCANCODE_F5,             116,   63, "F5"},
  {SDL_SCANCODE_F6,             117,   64, "F6"},
  {SDL_SCANCODE_F7,             118,   65, "F7"},
  {SDL_SCANCODE_F8,             119,   66, "F8"},
  {SDL_SCANCODE_F9,             120,   67, "F9"},
  {SDL_SCANCODE_F10,            121,   68, "F10"},
  {SDL_SCANCODE_NUMLOCKCLEAR,   144,   69, "NumLock"},
  {SDL_SCANCODE_SCROLLLOCK,     145,   70, "ScrollLock"},
  {SDL_SCANCODE_KP_7,           103,   71, "Num7"},
  {SDL_SCANCODE_KP_8,           104,   72, "Num8"},
  {SDL_SCANCODE_KP_9,           105,   73, "Num9"},
  {SDL_SCANCODE_KP_MINUS,       109,   74, "NumMinus"},
  {SDL_SCANCODE_KP_4,           100,   75, "Num4"},
  {SDL_SCANCODE_KP_5,           101,   76, "Num5"},
  {SDL_SCANCODE_KP_6,           102,   77, "Num6"},
  {SDL_SCANCODE_KP_PLUS,        107,   78, "NumPlus"},
  {SDL_SCANCODE_KP_1,            97,   79, "Num1"},
  {SDL_SCANCODE_KP_2,            98,   80, "Num2"},
  {SDL_SCANCODE_KP_3,            99,   81, "Num3"},
  {SDL_SCANCODE_KP_0,            96,   82, "Num0"},
  {SDL_SCANCODE_KP_PERIOD,      110,   83, "NumDecimal"},
  {SDL_SCANCODE_NONUSBACKSLASH, 226,   86, "Oem102"},        // ISO key beside left Shift
  {SDL_SCANCODE_F11,            122,   87, "F11"},
  {SDL_SCANCODE_F12,            123,   88, "F12"},
  {SDL_SCANCODE_F13,            124,  100, "F13"},
  {SDL_SCANCODE_F14,            125,  101, "F14"},
  {SDL_SCANCODE_F15,            126,  102, "F15"},
  {SDL_SCANCODE_KP_ENTER,        13,  156, "NumEnter"},
  {SDL_SCANCODE_RCTRL,           17,  157, "RCtrl"},
  {SDL_SCANCODE_KP_DIVIDE,      111,  181, "NumDivide"},
  {SDL_SCANCODE_PRINTSCREEN,     44,  183, "PrintScreen"},
  {SDL_SCANCODE_RALT,            18,  184, "RAlt"},
  {SDL_SCANCODE_PAUSE,           19,  197, "Pause"},
  {SDL_SCANCODE_HOME,            36,  199, "Home"},
  {SDL_SCANCODE_UP,              38,  200, "Up"},
  {SDL_SCANCODE_PAGEUP,          33,  201, "PageUp"},
  {SDL_SCANCODE_LEFT,            37,  203, "Left"},
  {SDL_SCANCODE_RIGHT,           39,  205, "Right"},
  {SDL_SCANCODE_END,             35,  207, "End"},
  {SDL_SCANCODE_DOWN,            40,  208, "Down"},
  {SDL_SCANCODE_PAGEDOWN,        34,  209, "PageDown"},
  {SDL_SCANCODE_INSERT,          45,  210, "Insert"},
  {SDL_SCANCODE_DELETE,          46,  211, "Delete"},
  {SDL_SCANCODE_LGUI,            91,  219, "LWin"},
  {SDL_SCANCODE_RGUI,            92,  220, "RWin"},
  {SDL_SCANCODE_APPLICATION,     93,  221, "Apps"},
};
// clang-format on

constexpr size_t RowCount = sizeof Rows / sizeof Rows[0];

// Each SDL scancode and each scan code names one key; the codes fit the
// ranges the lookups index.
constexpr bool RowsAreSound() {
  for (size_t i = 0; i < RowCount; ++i) {
    if (Rows[i].Scancode <= SDL_SCANCODE_UNKNOWN || Rows[i].Scancode >= SDL_NUM_SCANCODES)
      return false;
    if (Rows[i].VirtualKey < 1 || Rows[i].VirtualKey > 254) return false;
    if (Rows[i].Dik < 1 || Rows[i].Dik > 255) return false;
    for (size_t j = i + 1; j < RowCount; ++j)
      if (Rows[i].Scancode == Rows[j].Scancode || Rows[i].Dik == Rows[j].Dik) return false;
  }
  return true;
}
static_assert(RowsAreSound(), "a key row is out of range or appears twice");

// The whole standard keyboard: letters, digits, F1-F12, the numpad, the
// six-key block, the arrows and the modifiers.
static_assert(RowCount == 108, "a key row was added or lost");

template <size_t N, typename Key>
constexpr std::array<int16_t, N> IndexBy(Key key, bool firstWins) {
  std::array<int16_t, N> index{};
  index.fill(-1);
  for (size_t i = 0; i < RowCount; ++i) {
    const int32_t k = key(Rows[i]);
    if (!firstWins || index[k] < 0) index[k] = static_cast<int16_t>(i);
  }
  return index;
}

constexpr auto ByScancode =
    IndexBy<SDL_NUM_SCANCODES>([](const TKeyMapRow& r) { return r.Scancode; }, true);
constexpr auto ByDik = IndexBy<256>([](const TKeyMapRow& r) { return r.Dik; }, true);
constexpr auto ByVirtualKey = IndexBy<256>([](const TKeyMapRow& r) { return r.VirtualKey; }, true);

// The codes named in the header are the table's: each named virtual key's
// first row is the key it names, and each named scan code's row carries its
// key's virtual key.
struct TNamedVirtualKey {
  int32_t VirtualKey;
  std::string_view Name;  // of its first row
};
// clang-format off
constexpr TNamedVirtualKey NamedVirtualKeys[] = {
    {VK_BACK, "Back"},        {VK_TAB, "Tab"},          {VK_RETURN, "Enter"},
    {VK_SHIFT, "LShift"},     {VK_CONTROL, "LCtrl"},    {VK_MENU, "LAlt"},
    {VK_PAUSE, "Pause"},      {VK_ESCAPE, "Esc"},       {VK_SPACE, "Space"},
    {VK_PRIOR, "PageUp"},     {VK_NEXT, "PageDown"},    {VK_END, "End"},
    {VK_HOME, "Home"},        {VK_LEFT, "Left"},        {VK_UP, "Up"},
    {VK_RIGHT, "Right"},      {VK_DOWN, "Down"},        {VK_INSERT, "Insert"},
    {VK_DELETE, "Delete"},    {VK_F1, "F1"},            {VK_F2, "F2"},
    {VK_F10, "F10"},          {VK_F12, "F12"},          {VK_OEM_PLUS, "Equals"},
    {VK_OEM_MINUS, "Minus"},  {VK_OEM_PERIOD, "Period"}, {VK_OEM_3, "Grave"},
    {VK_NUMPAD0, "Num0"},     {VK_NUMPAD1, "Num1"},     {VK_NUMPAD2, "Num2"},
    {VK_NUMPAD3, "Num3"},     {VK_NUMPAD4, "Num4"},     {VK_NUMPAD5, "Num5"},
    {VK_NUMPAD6, "Num6"},     {VK_NUMPAD7, "Num7"},     {VK_NUMPAD8, "Num8"},
    {VK_NUMPAD9, "Num9"},     {VK_DECIMAL, "NumDecimal"}, {VK_0, "0"},
    {VK_1, "1"},
    {VK_2, "2"},              {VK_3, "3"},              {VK_9, "9"},
    {VK_A, "A"},              {VK_M, "M"},              {VK_N, "N"},
    {VK_P, "P"},              {VK_Q, "Q"},              {VK_X, "X"},
    {VK_Z, "Z"},
};
// clang-format on
struct TNamedKey {
  int32_t Dik, VirtualKey;
};
constexpr TNamedKey NamedDiks[] = {
    {DIK_ESCAPE, VK_ESCAPE},    {DIK_RETURN, VK_RETURN}, {DIK_LCONTROL, VK_CONTROL},
    {DIK_LSHIFT, VK_SHIFT},     {DIK_LMENU, VK_MENU},    {DIK_SPACE, VK_SPACE},
    {DIK_RCONTROL, VK_CONTROL}, {DIK_RMENU, VK_MENU},    {DIK_UP, VK_UP},
    {DIK_LEFT, VK_LEFT},        {DIK_RIGHT, VK_RIGHT},   {DIK_DOWN, VK_DOWN}};
constexpr bool NamedCodesAreRows() {
  for (const TNamedVirtualKey& key : NamedVirtualKeys)
    if (key.VirtualKey < 0 || key.VirtualKey > 255 || ByVirtualKey[size_t(key.VirtualKey)] < 0 ||
        Rows[ByVirtualKey[size_t(key.VirtualKey)]].Name != key.Name)
      return false;
  for (const TNamedKey& key : NamedDiks)
    if (key.Dik < 0 || key.Dik > 255 || ByDik[size_t(key.Dik)] < 0 ||
        Rows[ByDik[size_t(key.Dik)]].VirtualKey != key.VirtualKey)
      return false;
  return true;
}
static_assert(NamedCodesAreRows(), "a named key code has no row, or the wrong one");

// The text field reads digits and letters as ranges of codes.
constexpr bool RunHasRows(int32_t first, int32_t count) {
  for (int32_t vk = first; vk < first + count; ++vk)
    if (ByVirtualKey[size_t(vk)] < 0) return false;
  return true;
}
static_assert(VK_9 - VK_0 == 9 && VK_Z - VK_A == 25 && VK_NUMPAD9 - VK_NUMPAD0 == 9,
              "a run of digit or letter keys has a gap");
static_assert(RunHasRows(VK_0, 10) && RunHasRows(VK_A, 26) && RunHasRows(VK_NUMPAD0, 10),
              "a digit or letter key has no row");

template <size_t N>
const TKeyMapRow* Find(const std::array<int16_t, N>& index, int32_t key) {
  if (key < 0 || static_cast<size_t>(key) >= N || index[key] < 0) return nullptr;
  return &Rows[index[key]];
}

}  // namespace

std::span<const TKeyMapRow> KeyMapRows() { return {Rows, RowCount}; }

const TKeyMapRow* KeyRowFromScancode(int32_t sdlScancode) { return Find(ByScancode, sdlScancode); }
const TKeyMapRow* KeyRowFromDik(int32_t dik) { return Find(ByDik, dik); }
const TKeyMapRow* KeyRowFromVirtualKey(int32_t virtualKey) {
  return Find(ByVirtualKey, virtualKey);
}

namespace {

// A keypad key and the key it is with Num Lock off.
struct TNumLockOffRow {
  int32_t Keypad, Off;
};
constexpr TNumLockOffRow NumLockOffKeys[] = {
    {VK_NUMPAD0, VK_INSERT}, {VK_NUMPAD1, VK_END},    {VK_NUMPAD2, VK_DOWN}, {VK_NUMPAD3, VK_NEXT},
    {VK_NUMPAD4, VK_LEFT},   {VK_NUMPAD6, VK_RIGHT},  {VK_NUMPAD7, VK_HOME}, {VK_NUMPAD8, VK_UP},
    {VK_NUMPAD9, VK_PRIOR},  {VK_DECIMAL, VK_DELETE},
};

}  // namespace

int32_t KeyWithNumLockOff(int32_t virtualKey) {
  for (const TNumLockOffRow& row : NumLockOffKeys)
    if (row.Keypad == virtualKey) return row.Off;
  return virtualKey;
}

int32_t VirtualKeyFromScancode(int32_t sdlScancode) {
  const TKeyMapRow* row = KeyRowFromScancode(sdlScancode);
  return row ? row->VirtualKey : 0;
}
int32_t DikFromScancode(int32_t sdlScancode) {
  const TKeyMapRow* row = KeyRowFromScancode(sdlScancode);
  return row ? row->Dik : 0;
}
int32_t ScancodeFromDik(int32_t dik) {
  const TKeyMapRow* row = KeyRowFromDik(dik);
  return row ? row->Scancode : 0;
}
int32_t DikFromVirtualKey(int32_t virtualKey) {
  const TKeyMapRow* row = KeyRowFromVirtualKey(virtualKey);
  return row ? row->Dik : 0;
}
int32_t VirtualKeyFromDik(int32_t dik) {
  const TKeyMapRow* row = KeyRowFromDik(dik);
  return row ? row->VirtualKey : 0;
}
