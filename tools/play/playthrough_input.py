#!/usr/bin/env python3
"""Writes scripted input (kelvora --input) that plays a new player's first session:
home, play, pause and continue, restart, skip the tutorial, then the five levels of group 0 by
their hints' launches, with a crash into the lava of the fourth level on the way.

    python3 tools/play/playthrough_input.py > run.input   # prints the frames needed
    build/debug/kelvora --headless --frames 2590 --input run.input --data-dir D
    build/debug/kelvora-cli save show --data-dir D          # five levels, 150 coins
"""
import json
import os
import sys

ev=[]
def tap(f,x,y):
    ev.append({"frame":f,"kind":"press","x":x,"y":y}); ev.append({"frame":f+2,"kind":"release","x":x,"y":y})
def screen_for(world):
    # The level zooms out as the pointer nears the edge (zoom about the view's centre):
    # find the screen point whose world point is the one wanted once the zoom settled.
    # At rest the zoom z of the pointer's screen point p = c + (w - c) / z solves
    # z = A / z^2, with A the elliptic distance of w itself: z = A^(1/3).
    a=((world[0]-360)/288)**2+((world[1]-640)/512)**2
    z=max(1.0,a**(1/3))
    return 360+(world[0]-360)/z, 640+(world[1]-640)/z
def launch(f,start,drag):
    ev.append({"frame":f,"kind":"press","x":start[0],"y":start[1]})
    x,y=screen_for((start[0]+drag[0],start[1]+drag[1]))
    # Out past the grab radius first (aiming, and so the zoom, starts there), then onto
    # the point that gives the wanted drag once the zoom has settled.
    for i in range(1,5):
        ev.append({"frame":f+i,"kind":"drag","x":start[0]+drag[0]*i/4,"y":start[1]+drag[1]*i/4})
    ev.append({"frame":f+20,"kind":"drag","x":x,"y":y})
    ev.append({"frame":f+50,"kind":"release","x":x,"y":y})
root=os.path.join(os.path.dirname(os.path.abspath(__file__)),'..','..')
hints=[json.load(open(os.path.join(root,'assets','levels','hints',f'0-{l}.json'))) for l in range(5)]
f=60; tap(f,360,845)            # home: play
f+=40; tap(f,68,68)             # pause
f+=40; tap(f,360,500)           # continue
f+=40; tap(f,652,68)            # restart
f+=40; tap(f,220,400)           # the first level's tutorial: skip (the player aims 0.2 s later)
f+=40
for l in range(5):
    h=hints[l]
    if l==3:
        launch(f,h['start'],[0,100])   # straight into the lava: a crash, replayed after 1 s
        f+=200
    launch(f,h['start'],h['drag'])
    f+=380; tap(f,515,965)      # win popup: next level
    f+=40
sys.stdout.write("\n".join(json.dumps(e) for e in ev)+"\n")
sys.stderr.write(f"{f + 30} frames\n")
