# The layers of the game, lowest first. Code in a layer may include its own layer and the
# layers below it, never one above. Read by CMakeLists.txt (one object library per layer)
# and by scripts/check_layers.cmake (the LayerOrder test).
set(MF_LAYERS engine foundation data services game screens tools app)
set(MF_LAYER_DIRS_engine engine)
set(MF_LAYER_DIRS_foundation foundation)
set(MF_LAYER_DIRS_data data)
set(MF_LAYER_DIRS_services services)
set(MF_LAYER_DIRS_game game pieces)
set(MF_LAYER_DIRS_screens screens)
set(MF_LAYER_DIRS_tools tools)
set(MF_LAYER_DIRS_app app)

# Inside the engine, its modules in ranks, lowest first: a module may include modules of its
# own rank and of the ranks below. Core knows nothing of the modules that plug into it, and
# the renderer reads plain draw data, never the components of fx, text or ui.
set(MF_ENGINE_RANKS
  "core routine"
  "resources"
  "store platform"
  "audio physics render"
  "fx text input sdk ui")
