// A static library needs one source of its own. The compiled resources themselves travel in
// the object library that qt_add_resources makes beside this one.
namespace {
[[maybe_unused]] constexpr int kResourceLibrary = 0;
}
