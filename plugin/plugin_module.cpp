// The loadable plug-in: everything it does is reached from PluginMain, which the link pulls out of
// kaleidon_plugin.
