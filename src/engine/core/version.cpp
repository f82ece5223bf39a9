/*
 * Supplies the engine's version as a string literal, valid for the whole run.
 */
namespace Engine {
const char* Version() { return "0.1.0"; }
}
