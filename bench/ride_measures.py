#!/usr/bin/env python3
"""Replays the rides check_levels.py kept (--keep DIR) with --trace and measures, per level and
over all: the worst sink of a wheel into the ground while riding (the most negative wheel
clearance), and for every landing (both wheels clear for 5 or more steps, then one touching)
the share of the speed along the ground that the bike keeps two steps after the landing.

    python3 bench/ride_measures.py GAME KEEP_DIR TAG [LEVEL...]

With DIRTLINE_CONTENT_DIR set (the copy the scripts were made on), the game plays that copy's
levels and the ground is measured from them too.
"""
import csv, json, math, subprocess, sys, os, tempfile
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'levelgen'))
import levelgen
def ground(level):
    edges=[]
    for poly in level["terrain"]:
        px,py=poly.get("position",[0,0,0])[:2]
        pts=[(x+px,y+py) for x,y in poly["Points"]]
        for a,b in zip(pts,pts[1:]+pts[:1]):
            if a[0]!=b[0]: edges.append((a,b) if a[0]<b[0] else (b,a))
    def top(x):
        best=None
        for (x0,y0),(x1,y1) in edges:
            if x0<=x<=x1:
                y=y0+(y1-y0)*(x-x0)/(x1-x0)
                if best is None or y>best[0]: best=(y,(x1-x0,y1-y0))
        return best
    return top
def run(game, ident, ride, frames, out, env):
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([game,"--headless","--level",ident,"--input",ride,"--frames",str(frames),"--trace",out,"--report",d+"/r.json","--data-dir",d],check=True,stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL,env=env)
        return json.load(open(d+"/r.json"))
def analyse(out, top):
    rows=list(csv.DictReader(open(out)))
    worst=0; landings=[]; air=0
    for i,r in enumerate(rows):
        if r['is_active']!='1' or r['has_crashed']=='1' or r['has_finished_level']=='1': air=0; continue
        for w in ('front_wheel','back_wheel'):
            c=float(r[w+'_clearance'])
            if c<90: worst=min(worst,c)
        touching = r['front_wheel_touching']=='1' or r['back_wheel_touching']=='1'
        if not touching: air+=1; continue
        if air>=5 and i>=1 and i+2<len(rows):
            p=rows[i-1]; q=rows[i+2]
            x=float(p['x']); g=top(x)
            if g:
                tx,ty=g[1]; n=math.hypot(tx,ty); tx/=n; ty/=n
                v0=(float(p['vx']),float(p['vy'])); v1=(float(q['vx']),float(q['vy']))
                a0=v0[0]*tx+v0[1]*ty; a1=v1[0]*tx+v1[1]*ty
                if a0>1: landings.append((a1/a0, float(p['time']), a0, a1, -(v0[0]*-ty+v0[1]*tx)))
        air=0
    return worst, landings
if __name__=='__main__':
    game=sys.argv[1]; base=sys.argv[2]; tag=sys.argv[3]; idents=sys.argv[4:] or sorted(os.listdir(base))
    env=dict(os.environ)
    # The levels as the rides saw them: the content folder the game is given, else the committed one.
    CONTENT=env.get('DIRTLINE_CONTENT_DIR') or os.path.join(ROOT, 'content')
    allw=0; allk=[]
    for ident in idents:
        entry=levelgen.catalogue().get(ident)
        fname = entry['levelFileName'] if entry else ident
        level=json.load(open(os.path.join(CONTENT, 'levels', fname + '.json')))
        if not os.path.exists(f'{base}/{ident}/report.json'): continue
        rep=json.load(open(f'{base}/{ident}/report.json'))
        out=f'{base}/{ident}/trace_{tag}.csv'
        r=run(game, ident, f'{base}/{ident}/ride.txt', rep['frames'], out, env)
        w,l=analyse(out, ground(level))
        ev=[e['kind'] for e in r['events']]
        fin=next((e['time'] for e in r['events'] if e['kind']=='finish'),None)
        allw=min(allw,w); allk+= [k[0] for k in l]
        lo=min(l) if l else None
        print(f"{ident:24} sink={-w*100:5.1f}cm landings={len(l):3d} minkeep={lo[0] if lo else 1:.3f} meankeep={sum(k[0] for k in l)/max(1,len(l)):.3f} finish={fin} crash={'crash' in ev}", (f"worst t={lo[1]:.2f} along {lo[2]:.1f}->{lo[3]:.1f} vn={lo[4]:.1f}" if lo else ''))
    print(f"ALL worst sink {-allw*100:.1f} cm, min keep {min(allk) if allk else 1:.3f}, mean keep {sum(allk)/max(1,len(allk)):.3f}")
