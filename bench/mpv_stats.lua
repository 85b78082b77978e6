-- Loaded into mpv by bench/run's movie scenario: on quitting, prints the
-- frames mpv dropped (at its output and in its decoder) on standard error.
local dropped, decoderDropped = 0, 0
mp.observe_property("frame-drop-count", "number", function(_, v) if v then dropped = v end end)
mp.observe_property("decoder-frame-drop-count", "number", function(_, v) if v then decoderDropped = v end end)
mp.register_event("shutdown", function()
  io.stderr:write(string.format("MPV-STATS dropped=%d decoder_dropped=%d\n", dropped, decoderDropped))
end)
