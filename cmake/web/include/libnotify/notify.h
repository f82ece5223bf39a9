// The browser build's stand-in for libnotify: a page has no desktop session bus, so the game's reminders are
// only logged (the desktop path that shows them is never taken there); this keeps that path compiling.
#pragma once

typedef int gboolean;
typedef void* gpointer;
typedef struct { const char* message; } GError;
typedef struct NotifyNotificationStandIn NotifyNotification;
#define G_OBJECT(object) (object)

inline bool notify_is_initted() { return false; }
inline bool notify_init(const char*) { return false; }
inline void notify_uninit() {}
inline NotifyNotification* notify_notification_new(const char*, const char*, const char*) { return nullptr; }
inline void notify_notification_set_category(NotifyNotification*, const char*) {}
inline bool notify_notification_show(NotifyNotification*, GError**) { return false; }
inline void g_error_free(GError*) {}
inline void g_object_unref(void*) {}
